#pragma once

// Who may read a file the safe writer makes (POSIX systems; on Windows a new file takes the
// permissions of the folder it is made in, which under the user's profile are the user's own).
enum class FileAccess {
    // A new file takes the umask's mode; a replaced file keeps its own mode.
    Shared,
    // The file holds a secret (a password, a PIN, a private key): readable and writable by its
    // owner only (0600, its folders 0700) whatever the umask. A replaced file never gets more
    // than its old mode had, and a wider old mode (a file of an earlier version) is narrowed.
    OwnerOnly,
};
