// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a whole file so that a crash leaves either the old file or the complete new one, never
// a mixture: the program's one way of saving a file.

#include <span>
#include <string>
#include <string_view>

namespace tesseron {

enum class WriteStatus {
    Written,
    ReadOnly, // the file exists and the user may not write it; it is left as it was
    Failed,   // nothing was changed; Error and Reason say why
};

struct WriteOutcome {
    WriteStatus Status = WriteStatus::Written;
    int Error = 0;           // the errno of the step that failed; 0 when written
    const char* Reason = ""; // that step in a few words, e.g. "cannot create a file in the folder"
};

// Replaces the file at `path` with `text`: a new file with a unique name in the same folder gets
// the whole text and is flushed to the disk, then renamed over the old one, and the folder is
// flushed. On failure the old file is untouched and no new file is left behind.
//
// - A save killed before its rename leaves its new file, "<name>.tmp-" and eight letters or
//   digits; the old file is whole. The next successful save of the same name removes every such
//   file in the folder that no running save still holds.
//
// - A symbolic link is followed to the file it points to (a relative link counts from the link's
//   folder), and that file is replaced; the link stays. A link to nothing creates its file.
// - The new file keeps the old one's permission bits (and its owner and group where the user may
//   set them); a file that did not exist gets 0666 less the umask.
// - A file the user may not write is not replaced (ReadOnly), although the folder would allow it.
// - A folder, anything else that is no regular file, a missing folder or one the user may not
//   write to fail.
WriteOutcome WriteFileAtomically(const std::string& path, std::string_view text);
// The same with the text given in parts, written one after the other (large files made of
// several arrays, never copied into one).
WriteOutcome WriteFileAtomically(const std::string& path, std::span<const std::string_view> parts);

} // namespace tesseron
