// Writing a file the user named, without ever destroying another file on the way: the new
// content is written beside the target and put in place in one rename, a symbolic link keeps
// pointing at the written file, and a link that another user planted in a shared folder is not
// followed.
#pragma once

#include <optional>
#include <string>

namespace orlenta::sheet::io {

// Why a final symbolic link at path must not be followed, or nothing: it sits in a sticky,
// world-writable folder (such as /tmp) and belongs neither to this user nor to the folder's
// owner, the rule the kernel's protected_symlinks applies when following links there.
std::optional<std::string> foreignLinkProblem(const std::string& path);

// Replaces (or creates) the file at path with bytes. The bytes go to an unnamed temporary file
// in the target's folder (O_TMPFILE), which is linked in only once complete, so a process killed
// half-way leaves nothing behind; where the file system has no unnamed files, a hidden named
// temporary is used, and stale ones of this user from earlier killed saves are removed. A new
// file is created exclusively (never through a link made meanwhile); an existing one keeps its
// permissions. Throws FormatProblem with the reason; the previous file is then unchanged.
void replaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace orlenta::sheet::io
