// A byte stream with a position: what the packed-file formats, the section
// container and the table stream read from and write to. A memory stream
// (MemoryStream) holds its bytes in memory; a file stream (FileStream) works
// on an open file. Reads past the end deliver what is there and report how
// many bytes they got; nothing here throws on a short read, so the readers of
// damaged files decide themselves what a short read means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace zqt {

class Stream {
 public:
  virtual ~Stream() = default;

  // Copies up to `count` bytes from the position into `target`, moves the
  // position past them and returns how many were copied (fewer at the end).
  virtual std::size_t Read(void* target, std::size_t count) = 0;
  // Writes `count` bytes at the position (overwriting, then growing the
  // stream) and moves the position past them. False when the bytes could not
  // be written (a file stream on a full disk).
  virtual bool Write(const void* source, std::size_t count) = 0;
  virtual std::int64_t Position() const = 0;
  // Moves the position; clamped to 0 .. Size().
  virtual void Seek(std::int64_t position) = 0;
  virtual std::int64_t Size() const = 0;
  // Empties the stream (memory: no bytes; file: size set to 0) and moves the
  // position to 0. False when this kind of stream cannot be emptied.
  virtual bool Clear() = 0;

  std::int64_t Remaining() const { return Size() - Position(); }
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // Reads up to `count` bytes as a string (shorter at the end).
  std::string ReadBytes(std::size_t count);
  // Everything from the position to the end.
  std::string ReadRest();
  // Copies everything from this stream's position into `target` at its position.
  bool CopyTo(Stream& target);
};

class MemoryStream : public Stream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : data_(std::move(bytes)) {}

  std::size_t Read(void* target, std::size_t count) override;
  bool Write(const void* source, std::size_t count) override;
  using Stream::Write;
  std::int64_t Position() const override { return static_cast<std::int64_t>(pos_); }
  void Seek(std::int64_t position) override;
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }
  bool Clear() override;

  const std::string& Data() const { return data_; }
  // Replaces the content and moves the position to 0.
  void Assign(std::string bytes);
  std::string Take();  // moves the bytes out; the stream is then empty

 private:
  std::string data_;
  std::size_t pos_ = 0;
};

// A stream over a file opened for reading, or for reading and writing.
// Writing straight into a file is for callers that manage the file's life
// themselves; replacing a file the user keeps goes through WriteFileAtomic.
class FileStream : public Stream {
 public:
  enum class Mode { Read, ReadWrite, Create };  // Create: a new, empty file (truncates)
  FileStream(const std::filesystem::path& path, Mode mode);
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  std::size_t Read(void* target, std::size_t count) override;
  bool Write(const void* source, std::size_t count) override;
  using Stream::Write;
  std::int64_t Position() const override;
  void Seek(std::int64_t position) override;
  std::int64_t Size() const override;
  bool Clear() override;

 private:
  // C streams need a seek between a write and a following read (and back).
  enum class LastOp { None, Read, Write };
  void SwitchTo(LastOp op);

  std::FILE* file_ = nullptr;
  LastOp last_ = LastOp::None;
};

}  // namespace zqt
