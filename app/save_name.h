// Which file a save dialog's answer names, and in which format: the type comes from the
// file name's own suffix, else from the filter the user chose (whose suffix is then
// appended); a suffix the program cannot write is refused. Plain C++.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "products/file_outputs.h"

namespace quorvex {

struct SaveName {
  std::string path;         // with the chosen type's suffix appended when it had none
  const FileOutput* type;   // the output that writes it
};

// The suffix of the file name (after the last '/'): what follows its last '.', when that
// dot is not the name's first character; "" otherwise ("a.b/c", ".png" and "c." have none).
std::string_view FileSuffix(std::string_view path);

// types are the outputs the dialog offers, the first of them the default; chosenFilter is
// the filter the dialog reports (FileOutput::filter), "" when none. A suffix matches a type
// whatever its case. Fails with the one line that says why ("cannot write 'a.jpg': ...").
std::variant<SaveName, std::string> ResolveSaveName(std::string path, std::string_view chosenFilter,
                                                    std::span<const FileOutput* const> types);

}  // namespace quorvex
