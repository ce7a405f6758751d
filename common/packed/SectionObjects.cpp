#include "common/packed/SectionObjects.h"

#include <cstring>
#include <exception>
#include <type_traits>
#include <variant>

#include "common/table/MemTable.h"
#include "common/table/MemTableStream.h"
#include "common/text/MyStringList.h"

namespace zqt {

namespace {

bool IsEmptyObject(const SectionObject& object) {
  if (std::holds_alternative<std::monostate>(object)) return true;
  if (const auto* buffer = std::get_if<SectionBuffer>(&object)) return buffer->data == nullptr;
  return std::visit(
      [](const auto& alternative) {
        if constexpr (std::is_pointer_v<std::remove_cvref_t<decltype(alternative)>>)
          return alternative == nullptr;
        return false;
      },
      object);
}

std::string LinesText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

// A table section's rows; a table without fields of its own (only the record
// number) takes its fields from the stream and loads again.
void LoadTable(MemTable& table, const std::string& payload) {
  MemoryStream source(payload);
  LoadMemTableFromStream(table, source);
  if (table.FieldCount() <= 1) {
    source.Seek(0);
    CreateFieldsFromStream(table, source);
    source.Seek(0);
    LoadMemTableFromStream(table, source);
  }
}

void Deliver(const SectionObject& object, const std::string& payload) {
  if (const auto* buffer = std::get_if<SectionBuffer>(&object)) {
    std::memcpy(buffer->data, payload.data(), std::min(buffer->size, payload.size()));
  } else if (auto* const* bytes = std::get_if<std::string*>(&object)) {
    **bytes = payload;
  } else if (auto* const* stream = std::get_if<Stream*>(&object)) {
    (*stream)->Write(payload);
  } else if (auto* const* list = std::get_if<StringList*>(&object)) {
    (*list)->SetText(payload);
  } else if (auto* const* lines = std::get_if<std::vector<std::string>*>(&object)) {
    **lines = TextLines(payload);
  } else if (auto* const* table = std::get_if<MemTable*>(&object)) {
    LoadTable(**table, payload);
  }
}

std::string Payload(const SectionObject& object) {
  if (const auto* buffer = std::get_if<SectionBuffer>(&object))
    return std::string(static_cast<const char*>(buffer->data), buffer->size);
  if (auto* const* bytes = std::get_if<std::string*>(&object)) return **bytes;
  if (auto* const* stream = std::get_if<Stream*>(&object)) {
    (*stream)->Seek(0);
    return (*stream)->ReadRest();
  }
  if (auto* const* list = std::get_if<StringList*>(&object)) return (*list)->Text();
  if (auto* const* lines = std::get_if<std::vector<std::string>*>(&object)) return LinesText(**lines);
  if (auto* const* table = std::get_if<MemTable*>(&object)) {
    MemoryStream target;
    SaveMemTableToStream(**table, target);
    return target.Take();
  }
  return {};
}

}  // namespace

bool RWSection(Stream& container, const SectionObject& object, std::int32_t id, bool skip, int direction) {
  try {
    const bool empty = IsEmptyObject(object);
    if (IsSectionRead(direction)) {
      std::string payload;
      if (!ReadWantedSection(container, id, payload)) return false;
      if (!payload.empty() && !skip && !empty) Deliver(object, payload);
      return true;
    }
    if (IsSectionWrite(direction))
      return WriteRawSection(container, empty ? std::string() : Payload(object), id);
  } catch (const std::exception&) {
    // A damaged table payload ("The data is incorrect") keeps what was loaded
    // and the section is consumed; a table that cannot be saved writes nothing.
    return IsSectionRead(direction);
  }
  return false;
}

bool RWObjSection(Stream& container, const SectionObject& object, std::int32_t id, int direction) {
  return RWSection(container, object, id, false, direction);
}

}  // namespace zqt
