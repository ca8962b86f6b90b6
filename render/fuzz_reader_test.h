// FuzzReader: the fuzz harnesses' view of their input as a stream of plain values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvex {

// Takes values off the front of the input; once it runs dry, the missing bytes read as
// zero, so every input, however short, is a complete case.
class FuzzReader {
 public:
  FuzzReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return size_ == 0; }
  template <typename T>
  T Take() {
    T v{};
    const std::size_t n = size_ < sizeof v ? size_ : sizeof v;
    std::memcpy(&v, data_, n);
    data_ += n;
    size_ -= n;
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

}  // namespace quorvex
