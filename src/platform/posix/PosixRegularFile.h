#pragma once
// Opening the files the engine reads and writes: plain files only (or links
// to them). A device, FIFO or socket is refused before it is opened, and the
// open itself never blocks, so a FIFO with no writer cannot hang a run nor
// /dev/zero fill the memory.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace zv {

// Opens `path` for reading with `st` its status. kOk with the descriptor;
// kMissing when nothing or a folder is there; kUnreadable for anything else
// that is no plain file or cannot be opened (the descriptor is then -1).
ReadResult OpenRegularForRead(const std::string& path, struct stat& st, int& fd);

// True when nothing is at `path` or it is (or links to) a plain file.
bool IsAbsentOrRegular(const std::string& path);

// The path a save writes once symbolic links are followed, so that it
// changes the file a link names and leaves the link a link: a dangling
// link's file is made where it points. Nothing for a loop of links.
std::optional<std::string> FollowLinks(const std::string& path);

// A file with other names, or with an owner this process cannot give a new
// file, keeps its inode: it is written in place, never replaced by rename.
bool MustWriteInPlace(const struct stat& st);

// Empties the plain file `target` and lets `write` write it anew from its
// start, after copying it aside: the copy goes when the new contents are on
// disk, and puts the old ones back when writing fails. A crash between
// leaves it beside the file, named "<stem>.zvbak-<pid>-<newHash>-<random>"
// (TempNames.h); `newHash` is the TextHash of what `write` writes, or
// kUnknownTextHash.
bool WriteInPlace(const std::string& target, std::wstring_view newHash, const std::function<bool(int fd)>& write);

// Copies `size` bytes (or up to the end when the file reports no size) from
// one open file to another.
bool CopyContents(int from, int to, off_t size);

// Creates a new file beside `target` to be renamed over it, its name in
// `temp`; the descriptor, or -1.
int CreateTempBeside(const std::string& target, std::string& temp);

// Gives a replacement the owner of the file it replaces where we are
// allowed to; failing to is not an error.
void KeepOwner(int fd, const struct stat& replaced);

}  // namespace zv
