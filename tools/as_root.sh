# SPDX-License-Identifier: GPL-2.0-or-later
# Sourced by the tools that install or remove Debian packages (bash). find_as_root sets the array
# as_root to what runs a command as root here: nothing as root, else sudo; it fails when neither
# can, and the tool then says what it needed.
find_as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    return 1
  fi
}
