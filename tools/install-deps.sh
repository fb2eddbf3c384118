#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (bookworm).
# Packages already present are not touched, so a second run is quick.
set -euo pipefail

build_packages=(build-essential cmake ninja-build pkg-config ccache juce-modules-source libexpat1-dev libgtest-dev libbenchmark-dev)
# clang-22 and its runtime (bookworm-security) build the realtime-sanitizer check.
test_packages=(xvfb xauth xdotool imagemagick valgrind ardour jalv jackd2 lilv-utils sordi serdi sox python3 clang libclang-rt-14-dev clang-22 libclang-rt-22-dev locales)

wanted=("${build_packages[@]}")
if [ "${1:-}" = "--with-tests" ]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

# The controls' number tests run once under a German locale, whose decimal mark is a comma.
make_test_locale() {
    if [ "${1:-}" = "--with-tests" ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        echo "Making the de_DE.UTF-8 locale"
        $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
}

if [ ${#missing[@]} -eq 0 ]; then
    make_test_locale "${1:-}"
    exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# jackd2 asks about realtime priority; answer for it.
echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections 2>/dev/null || true
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
make_test_locale "${1:-}"
