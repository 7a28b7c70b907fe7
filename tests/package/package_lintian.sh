#!/bin/sh
# Debian's own checks: no error and no warning; the few reviewed tags are
# overridden, with their reasons, in the package's override file.
#   package_lintian.sh DEB
set -eu
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 1; }
lintian --fail-on error,warning "$1" 2>&1
