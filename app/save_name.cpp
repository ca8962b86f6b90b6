// The file and format of a save.
#include "app/save_name.h"

#include <algorithm>
#include <cctype>

#include "io/write_file.h"

namespace quorvex {

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The part after the last dot of the last path component, without the dot: "a.b/c.png" gives
// "png", while "a.b/c", ".png" and "c." give nothing. The result views path's characters, so it
// lives no longer than they do.
std::string_view FileSuffix(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

// A typed suffix decides the type and chosenFilter counts only without one; a suffix of no listed
// type gives the error text. types must not be empty.
std::variant<SaveName, std::string> ResolveSaveName(std::string path, std::string_view chosenFilter,
                                                    std::span<const FileOutput* const> types) {
  const std::string_view suffix = FileSuffix(path);
  if (suffix.empty()) {
    // The first type stands when no filter matches.
    const FileOutput* type = types.front();
    for (const FileOutput* t : types) {
      if (t->filter == chosenFilter) type = t;
    }
    path += type->extension;
    return SaveName{std::move(path), type};
  }
  for (const FileOutput* t : types) {
    // Extensions carry their leading dot, the suffix does not.
    if (SameIgnoringCase(t->extension.substr(1), suffix)) return SaveName{std::move(path), t};
  }
  std::string known;
  for (std::size_t k = 0; k < types.size(); ++k) {
    // Three types read ".a, .b or .c".
    if (k > 0) known += k + 1 == types.size() ? " or " : ", ";
    known += types[k]->extension;
  }
  return CannotWriteMessage(path, "this window writes only " + known + " files here");
}

}  // namespace quorvex
