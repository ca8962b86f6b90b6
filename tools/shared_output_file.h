// The check of a parsed command line that needs the file system: two outputs that would
// reach one file under different paths (a link, "..", an absolute and a relative path)
// or standard output twice (the trace, the explanation, "-", "/dev/stdout", "/dev/fd/1").
#pragma once

#include <optional>

#include "tools/render_args.h"

namespace quorvex {

// The usage error of the first two outputs, in the order of --help, that would reach
// one file (SameWriteTarget), or nullopt when each has its own. Looks at the files the
// paths lead to, opening and making nothing.
std::optional<UsageError> SharedOutputFile(const RenderRequest& request);

}  // namespace quorvex
