// The PNG encoder (zlib deflate, no filters) and the write-then-rename around it.
#include "tools/png_writer.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quorvex {

namespace {

// IDAT chunks of this size keep memory flat however large the image is.
constexpr std::size_t kChunkBytes = std::size_t(1) << 16;

void PutBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

std::string Reason(int err) {
  switch (err) {
    case ENOENT:
      return "the folder does not exist";
    case EISDIR:
      return "it is a folder";
    default:
      return std::strerror(err);
  }
}

class PngEncoder {
 public:
  explicit PngEncoder(std::FILE* file) : file_(file) {}

  // Returns 0 on success, else an errno value; zlib failures, which have none, give EIO.
  int Encode(const std::uint32_t* pixels, int width, int height) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!Put(kSignature, sizeof kSignature)) return err_;

    std::uint8_t ihdr[13] = {};
    PutBE32(ihdr, std::uint32_t(width));
    PutBE32(ihdr + 4, std::uint32_t(height));
    ihdr[8] = 8;   // bits per sample
    ihdr[9] = 2;   // color type: RGB
    // compression 0 (deflate), filter method 0, no interlace
    if (!Chunk("IHDR", ihdr, sizeof ihdr)) return err_;

    z_stream zs{};
    if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) return EIO;
    out_.resize(kChunkBytes);
    zs.next_out = out_.data();
    zs.avail_out = uInt(out_.size());

    // Filter type 0 on every row: these frames are mostly flat black, which deflate
    // packs well without a predictor.
    std::vector<std::uint8_t> row(1 + 3 * std::size_t(width));
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
      const std::uint32_t* src = pixels + std::size_t(y) * std::size_t(width);
      std::uint8_t* dst = row.data() + 1;
      for (int x = 0; x < width; ++x) {
        *dst++ = std::uint8_t(src[x] >> 16);
        *dst++ = std::uint8_t(src[x] >> 8);
        *dst++ = std::uint8_t(src[x]);
      }
      zs.next_in = row.data();
      zs.avail_in = uInt(row.size());
      ok = Deflate(zs, y + 1 == height ? Z_FINISH : Z_NO_FLUSH);
    }
    const std::size_t tail = out_.size() - zs.avail_out;
    deflateEnd(&zs);
    if (!ok) return err_;
    if (tail > 0 && !Chunk("IDAT", out_.data(), tail)) return err_;
    if (!Chunk("IEND", nullptr, 0)) return err_;
    return 0;
  }

 private:
  // Runs deflate over the pending input, sending every full output buffer as an IDAT.
  bool Deflate(z_stream& zs, int flush) {
    for (;;) {
      const int ret = deflate(&zs, flush);
      if (ret != Z_OK && ret != Z_STREAM_END) return Fail(EIO);
      if (zs.avail_out == 0) {
        if (!Chunk("IDAT", out_.data(), out_.size())) return false;
        zs.next_out = out_.data();
        zs.avail_out = uInt(out_.size());
      }
      if (flush == Z_FINISH ? ret == Z_STREAM_END : zs.avail_in == 0) return true;
    }
  }

  bool Chunk(const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8];
    PutBE32(head, std::uint32_t(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, uInt(size));
    std::uint8_t tail[4];
    PutBE32(tail, std::uint32_t(crc));
    return Put(head, sizeof head) && (size == 0 || Put(data, size)) && Put(tail, sizeof tail);
  }

  bool Put(const void* data, std::size_t size) {
    errno = 0;
    if (std::fwrite(data, 1, size, file_) == size) return true;
    return Fail(errno != 0 ? errno : EIO);
  }

  bool Fail(int err) {
    if (err_ == 0) err_ = err;
    return false;
  }

  std::FILE* file_;
  std::vector<std::uint8_t> out_;
  int err_ = 0;
};

// mkstemp creates its file for the owner only; a saved picture gets the usual mode.
void ApplyUmask(int fd) {
  const mode_t mask = umask(0);
  umask(mask);
  (void)fchmod(fd, 0666 & ~mask);
}

}  // namespace

bool WritePng(const std::string& path, std::span<const std::uint32_t> pixels, int width,
              int height, std::string& error) {
  const std::string name = "'" + path + "'";
  if (width <= 0 || height <= 0) {
    error = "cannot write " + name + ": a PNG needs a width and height of at least 1";
    return false;
  }
  if (pixels.size() != std::size_t(width) * std::size_t(height)) {
    error = "cannot write " + name + ": the pixel buffer does not match the image size";
    return false;
  }
  // Caught here as well as by rename, so that no time is spent encoding for nothing.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "cannot write " + name + ": " + Reason(EISDIR);
    return false;
  }

  std::string temp = path + ".tmp.XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot write " + name + ": " + Reason(errno);
    return false;
  }
  ApplyUmask(fd);

  int err = 0;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    err = errno;
    close(fd);
  } else {
    err = PngEncoder(file).Encode(pixels.data(), width, height);
    // fclose flushes the last buffered bytes: a full disk may only show up here.
    errno = 0;
    if (std::fclose(file) != 0 && err == 0) err = errno != 0 ? errno : EIO;
  }
  if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(temp.c_str());
    error = "cannot write " + name + ": " + Reason(err);
    return false;
  }
  return true;
}

}  // namespace quorvex
