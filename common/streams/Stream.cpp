#include "common/streams/Stream.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace zqt {

std::string Stream::ReadBytes(std::size_t count) {
  const auto left = static_cast<std::size_t>(std::max<std::int64_t>(0, Remaining()));
  std::string bytes(std::min(count, left), '\0');
  bytes.resize(Read(bytes.data(), bytes.size()));
  return bytes;
}

std::string Stream::ReadRest() {
  return ReadBytes(static_cast<std::size_t>(std::max<std::int64_t>(0, Remaining())));
}

bool Stream::CopyTo(Stream& target) {
  char buffer[1 << 16];
  for (;;) {
    const std::size_t got = Read(buffer, sizeof buffer);
    if (got == 0) return true;
    if (!target.Write(buffer, got)) return false;
  }
}

std::size_t MemoryStream::Read(void* target, std::size_t count) {
  const std::size_t n = pos_ < data_.size() ? std::min(count, data_.size() - pos_) : 0;
  if (n > 0) std::memcpy(target, data_.data() + pos_, n);
  pos_ += n;
  return n;
}

bool MemoryStream::Write(const void* source, std::size_t count) {
  if (count == 0) return true;
  if (pos_ + count > data_.size()) data_.resize(pos_ + count);
  std::memcpy(data_.data() + pos_, source, count);
  pos_ += count;
  return true;
}

void MemoryStream::Seek(std::int64_t position) {
  pos_ = static_cast<std::size_t>(std::clamp<std::int64_t>(position, 0, Size()));
}

bool MemoryStream::Clear() {
  data_.clear();
  pos_ = 0;
  return true;
}

void MemoryStream::Assign(std::string bytes) {
  data_ = std::move(bytes);
  pos_ = 0;
}

std::string MemoryStream::Take() {
  std::string bytes = std::move(data_);
  Clear();
  return bytes;
}

FileStream::FileStream(const std::filesystem::path& path, Mode mode) {
  const char* how = mode == Mode::Read ? "rb" : mode == Mode::ReadWrite ? "r+b" : "w+b";
  file_ = std::fopen(path.c_str(), how);
}

FileStream::~FileStream() {
  if (file_) std::fclose(file_);
}

void FileStream::SwitchTo(LastOp op) {
  if (last_ != LastOp::None && last_ != op) std::fseek(file_, 0, SEEK_CUR);
  last_ = op;
}

std::size_t FileStream::Read(void* target, std::size_t count) {
  if (!file_) return 0;
  SwitchTo(LastOp::Read);
  return std::fread(target, 1, count, file_);
}

bool FileStream::Write(const void* source, std::size_t count) {
  if (!file_) return false;
  SwitchTo(LastOp::Write);
  return std::fwrite(source, 1, count, file_) == count;
}

std::int64_t FileStream::Position() const { return file_ ? static_cast<std::int64_t>(std::ftell(file_)) : 0; }

void FileStream::Seek(std::int64_t position) {
  if (!file_) return;
  std::fseek(file_, static_cast<long>(std::clamp<std::int64_t>(position, 0, Size())), SEEK_SET);
  last_ = LastOp::None;
}

std::int64_t FileStream::Size() const {
  if (!file_) return 0;
  const long here = std::ftell(file_);
  std::fseek(file_, 0, SEEK_END);
  const long end = std::ftell(file_);
  std::fseek(file_, here, SEEK_SET);
  return end;
}

bool FileStream::Clear() {
  if (!file_) return false;
  std::fflush(file_);
  if (::ftruncate(::fileno(file_), 0) != 0) return false;
  std::rewind(file_);
  last_ = LastOp::None;
  return true;
}

}  // namespace zqt
