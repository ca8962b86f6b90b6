// DescriptorBuffer: bytes gathered in a buffer, written to the descriptor whole.
#include "io/descriptor_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quorvex {

// The whole array is the put area, so single characters gather there until it is full and overflow
// runs.
DescriptorBuffer::DescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

// Sends what is still gathered, so the descriptor must stay open until then; it is not closed
// here.
DescriptorBuffer::~DescriptorBuffer() { Drain(); }

// write may take only part of the bytes, so the loop moves on by what it took. EINTR leaves error_
// at 0 and tries again; an error kept from an earlier call means no write at all.
bool DescriptorBuffer::WriteOut(const char* data, std::size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t n = write(fd_, data, size);
    if (n < 0) {
      if (errno != EINTR) error_ = errno;
      continue;
    }
    if (n == 0) {
      error_ = EIO;
      continue;
    }
    data += n;
    size -= std::size_t(n);
  }
  return error_ == 0;
}

bool DescriptorBuffer::Drain() {
  const bool ok = WriteOut(pbase(), std::size_t(pptr() - pbase()));
  // The room is freed even after a failure: the unwritten bytes are dropped.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return ok;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  // With no character to store this was only a flush, and eof itself would read as failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* s, std::streamsize n) {
  if (error_ != 0) return 0;
  const std::size_t size = std::size_t(n);
  if (size <= std::size_t(epptr() - pptr())) {
    std::memcpy(pptr(), s, size);
    pbump(int(n));
    return n;
  }
  // More than the room left: what is gathered first, then the rest straight through.
  if (!Drain() || !WriteOut(s, size)) return 0;
  return n;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

std::string WriteFailureOf(const std::ostream& stream) {
  const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
  if (buffer == nullptr || buffer->error() == 0) return "";
  return std::strerror(buffer->error());
}

}  // namespace quorvex
