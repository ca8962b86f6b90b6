// How the window writes its files: each output through its row of the file outputs and
// the one safe writer, as quorvex-render writes it, and never to a FIFO or a device.
#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "products/file_outputs.h"

namespace quorvex {

// The row of the file outputs for an option ("--svg"); the option must have one.
const FileOutput& OutputRow(std::string_view option);

// A table's text as a QString (the table's texts are Latin-1).
QString Latin1(std::string_view text);

// Throws the one line that says why when name is a FIFO, a device or a socket: opening a
// FIFO would block the window until a reader came, and a device is no file to save to.
void RefuseSpecialFile(const std::string& name);

// Writes made's output to the file name: whole or not at all, a failure leaving what was
// there, the temporary file removed should a signal end the program during the write.
// Throws the one line that says why.
void WriteWindowFile(const FileOutput& output, const std::string& name, const FrameProducts& made);
void WriteWindowFile(const FileOutput& output, const QString& path, const FrameProducts& made);

}  // namespace quorvex
