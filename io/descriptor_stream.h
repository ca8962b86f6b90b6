// DescriptorBuffer: a buffered stream onto a file descriptor (standard output) that keeps
// the reason its first write failed, for the line that reports it.
#pragma once

#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace quorvex {

class DescriptorBuffer final : public std::streambuf {
 public:
  explicit DescriptorBuffer(int fd);
  ~DescriptorBuffer() override;
  DescriptorBuffer(const DescriptorBuffer&) = delete;
  DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

  // The errno of the first write that failed, 0 while none has. After a failure
  // nothing more is written.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool Drain();
  bool WriteOut(const char* data, std::size_t size);

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_{};
};

// Why a stream's writes failed, when its buffer is a DescriptorBuffer that has seen a
// write fail ("Broken pipe"); empty otherwise.
std::string WriteFailureOf(const std::ostream& stream);

}  // namespace quorvex
