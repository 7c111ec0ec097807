# Sourced by build.sh and package.sh: the build directories and how each is configured, so that
# the tested Vorsk.exe and the packaged one come from the same configuration.
# Needs $root (the checkout).

configure_dir() {  # dir, extra args... ; configures once, later runs refresh the version number
  local dir=$1; shift
  if [ -f "$dir/build.ninja" ]; then
    cmake "$dir" >/dev/null
  else
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

configure_native() {
  configure_dir "$root/build/native" -DCMAKE_BUILD_TYPE=Debug -DVORSK_BENCH=OFF
}
configure_win64() {
  configure_dir "$root/build/win64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVORSK_BENCH=ON
}
configure_win32() {
  configure_dir "$root/build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DVORSK_BENCH=OFF
}
