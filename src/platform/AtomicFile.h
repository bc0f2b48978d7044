// Saving without losing data: the bytes go to a temporary file in the target's folder, which is
// flushed to disk and renamed over the target, so a failed save leaves the old file as it was.
// A symbolic link to a regular file is followed (the link stays), a replaced file keeps its
// permissions (and its owner and group where the system allows), and a target that exists but is
// not a regular writable file (a FIFO, a device, a socket, a folder, or a link to one of them) is
// refused before anything is written. Every failure notes its reason (NoteFailureReason) for the
// message that reports it. Temporaries are named kTemporaryPrefix and six letters or digits
// (short, so any legal target name can be saved) and are locked while their save runs; a save
// that was killed leaves one behind, which the next save into that folder removes.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tarvex {

inline constexpr char kTemporaryPrefix[] = ".tarvex-save-";
inline constexpr size_t kTemporarySuffixLength = 6;
// A temporary is only taken for stale when it has not changed for this long and no save holds
// its lock (the lock comes a moment after the file is created).
inline constexpr long kStaleTemporarySeconds = 5;

// Removes, in folder ("" for the current one), the temporaries of this user's saves that ended
// without finishing (unlocked, unchanged for kStaleTemporarySeconds). Returns how many.
int RemoveStaleTemporaries(const std::string& folder);

// Receives the file's bytes piece by piece; false stops the save.
using ByteSink = std::function<bool(std::string_view)>;

// Why path cannot be saved to, or empty when it can (a regular writable file, a link to one, or
// a free name). Looks only at the target itself, not at its folder.
std::string SaveTargetProblem(const std::string& path);

// produce writes the whole content through the sink it is given and returns false on failure
// (noting its own reason; a failed write of the sink notes the system's). Every write is checked,
// the temporary is synced before the rename, and a failure removes it and leaves the target as
// it was. createFolders: make missing parent folders first. sync: false for a temporary of the
// program's own that is read once and removed (its bytes need not reach the disk). Never throws,
// except that a load's cancel (LoadCancelled, from produce) is passed on once nothing is left.
bool ReplaceFile(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                 bool createFolders = false, bool sync = true);
bool ReplaceFile(const std::string& path, std::string_view bytes, bool createFolders = false);

}  // namespace tarvex
