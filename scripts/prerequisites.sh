#!/usr/bin/env bash
# Installs the Debian packages that building and testing Vocabrix need, when any is missing; used
# by `make run`, `make test`, `make test-sanitize` and CI. As root it installs them with apt-get;
# otherwise it names the command to run in one line and fails.
set -euo pipefail

# g++, cmake, ninja-build, pkg-config, libncurses-dev and libxxhash-dev (the hash that tells a
# file changed by another program) build the programs; googletest and
# libgtest-dev the unit tests; tmux runs the real-terminal tests, strace injects their faults and
# python3 drives them on a pseudo-terminal; man-db renders the installed manual pages;
# libutf8proc-dev gives the build the case mapping for the code page's case table, and with
# libxml2-dev builds vocabrix-convert, whose tests check its PO files with gettext and
# libgettextpo-dev, and its XLIFF files with translate-toolkit (the XLIFF reader Weblate uses);
# libhunspell-dev builds the spelling, whose tests use the dictionaries of hunspell-en-us and
# hunspell-fr, and whose benchmark compares it with the hunspell command; dpkg-dev
# (dpkg-shlibdeps) makes the Debian package's dependencies and lintian checks the package; git
# and pre-commit run the pre-commit hook's test.
packages=(g++ cmake ninja-build pkg-config libncurses-dev libxxhash-dev googletest libgtest-dev tmux strace
  python3 man-db libxml2-dev libutf8proc-dev gettext libgettextpo-dev translate-toolkit
  libhunspell-dev hunspell-en-us hunspell-fr hunspell dpkg-dev lintian git pre-commit)

if ! command -v dpkg >/dev/null 2>&1; then
  echo "prerequisites: not a Debian system, cannot check for: ${packages[*]}" >&2
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" 2>/dev/null | grep -q '^Status: install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "prerequisites: missing packages; install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "prerequisites: installing ${missing[*]}"
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
