#!/usr/bin/env bash
# Builds the C libraries the game links for the browser (SDL2 and its image,
# mixer and font satellites, FreeType, Box2D, libjpeg-turbo) from Debian's own
# source packages of the versions the native build uses, with emscripten.
# Output: DEPS/include and DEPS/lib. Runs once; delete DEPS to rebuild.
set -euo pipefail
DEPS=${1:?usage: deps.sh DEPS_DIR}
DEPS=$(realpath -m "$DEPS")
[ -f "$DEPS/.done" ] && exit 0

export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
JOBS=${JOBS:-$(nproc)}
SRC=$DEPS/src OBJ=$DEPS/obj INC=$DEPS/include LIB=$DEPS/lib
rm -rf "$OBJ" "$INC" "$LIB"
mkdir -p "$SRC" "$OBJ" "$INC/SDL2" "$LIB"

# Source packages, through a list of our own: the system's apt lists stay as they are.
fetch() {
  local pkg=$1
  if compgen -G "$SRC/${pkg}_*.orig.tar.*" >/dev/null; then return; fi
  local apt="$SRC/apt"
  mkdir -p "$apt/lists/partial"
  if [ ! -f "$apt/sources.list" ]; then
    cat >"$apt/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm-updates main
LIST
    apt-get -qq -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
      -o Dir::State::Lists="$apt/lists" update
  fi
  (cd "$SRC" && apt-get -qq -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null \
      -o Dir::State::Lists="$apt/lists" source --download-only "$pkg" 2>&1 | grep -v "unsandboxed" || true)
}
unpack() {  # package, folder the tarball makes
  fetch "$1"
  if [ ! -d "$SRC/$2" ]; then tar -C "$SRC" -xf "$(ls "$SRC/${1}_"*.orig.tar.* | head -1)"; fi
  echo "$SRC/$2"
}

# Compiles every listed source into OBJ/NAME and archives them into LIB/libNAME.a.
build_lib() {  # name, compiler, flags..., --, sources...
  local name=$1 cc=$2; shift 2
  local flags=()
  while [ "$1" != "--" ]; do flags+=("$1"); shift; done
  shift
  mkdir -p "$OBJ/$name"
  printf '%s\n' "$@" | xargs -P "$JOBS" -I{} sh -c \
    'o="$0/$(echo "$1" | md5sum | cut -c1-12)_$(basename "$1").o"; exec "$2" -c "$1" -o "$o" '"${flags[*]@Q}" \
    "$OBJ/$name" {} "$cc"
  emar rcs "$LIB/lib$name.a" "$OBJ/$name"/*.o
  echo "built lib$name.a"
}

OPT=(-O2 -w)

# SDL2: its emscripten configuration header instead of configure.
sdl=$(unpack libsdl2 SDL2-2.26.5)
cp "$sdl"/include/*.h "$INC/SDL2/"
s=$sdl/src
mapfile -t SDL_SRCS < <(ls "$s"/*.c "$s"/atomic/*.c "$s"/audio/*.c "$s"/audio/emscripten/*.c "$s"/audio/dummy/*.c \
  "$s"/audio/disk/*.c "$s"/cpuinfo/*.c "$s"/dynapi/*.c "$s"/events/*.c "$s"/file/*.c "$s"/filesystem/emscripten/*.c \
  "$s"/haptic/*.c "$s"/haptic/dummy/*.c "$s"/hidapi/*.c "$s"/joystick/*.c "$s"/joystick/emscripten/*.c "$s"/libm/*.c \
  "$s"/loadso/dlopen/*.c "$s"/locale/*.c "$s"/locale/emscripten/*.c "$s"/misc/*.c "$s"/misc/emscripten/*.c \
  "$s"/power/*.c "$s"/power/emscripten/*.c "$s"/render/*.c "$s"/render/opengles2/*.c "$s"/render/software/*.c \
  "$s"/sensor/*.c "$s"/sensor/dummy/*.c "$s"/stdlib/*.c "$s"/thread/*.c "$s"/thread/generic/*.c "$s"/timer/*.c \
  "$s"/timer/unix/*.c "$s"/video/*.c "$s"/video/emscripten/*.c "$s"/video/dummy/*.c "$s"/video/yuv2rgb/*.c)
build_lib SDL2 emcc "${OPT[@]}" -I"$sdl/include" -- "${SDL_SRCS[@]}"

# SDL2_image: PNG and JPEG through its own stb_image, SVG through its own nanosvg.
img=$(unpack libsdl2-image SDL2_image-2.6.3)
cp "$img/SDL_image.h" "$INC/SDL2/"
mapfile -t IMG_SRCS < <(ls "$img"/IMG*.c | grep -v IMG_WIC.c)
build_lib SDL2_image emcc "${OPT[@]}" -I"$INC/SDL2" -DUSE_STBIMAGE -DLOAD_PNG -DLOAD_JPG -DLOAD_SVG -DLOAD_BMP -- \
  "${IMG_SRCS[@]}"

# SDL2_mixer: the game's sounds are WAV.
mix=$(unpack libsdl2-mixer SDL2_mixer-2.6.2)
cp "$mix/include/SDL_mixer.h" "$INC/SDL2/"
mapfile -t MIX_SRCS < <(ls "$mix"/src/*.c "$mix"/src/codecs/*.c)
build_lib SDL2_mixer emcc "${OPT[@]}" -I"$INC/SDL2" -I"$mix/include" -I"$mix/src" -I"$mix/src/codecs" -DMUSIC_WAV -- \
  "${MIX_SRCS[@]}"

# FreeType: the TrueType driver and the renderers SDL2_ttf uses, nothing else.
ft=$(unpack freetype freetype-2.12.1)
mkdir -p "$DEPS/ftconfig/freetype/config"
cat >"$DEPS/ftconfig/freetype/config/webmodules.h" <<MODS
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
MODS
f=$ft/src
FT_FLAGS=(-DFT2_BUILD_LIBRARY "-DFT_CONFIG_MODULES_H=<freetype/config/webmodules.h>" -I"$DEPS/ftconfig" -I"$ft/include")
build_lib freetype emcc "${OPT[@]}" "${FT_FLAGS[@]}" -- "$f"/base/ftbase.c "$f"/base/ftinit.c "$f"/base/ftsystem.c \
  "$f"/base/ftdebug.c "$f"/base/ftbitmap.c "$f"/base/ftglyph.c "$f"/base/ftstroke.c "$f"/base/ftsynth.c \
  "$f"/base/ftbbox.c "$f"/base/ftmm.c "$f"/base/ftgasp.c "$f"/base/ftfstype.c "$f"/autofit/autofit.c \
  "$f"/truetype/truetype.c "$f"/sfnt/sfnt.c "$f"/smooth/smooth.c "$f"/raster/raster.c "$f"/psnames/psmodule.c \
  "$f"/gzip/ftgzip.c "$f"/lzw/ftlzw.c

# SDL2_ttf, without HarfBuzz (the game's texts need no shaping).
ttf=$(unpack libsdl2-ttf SDL2_ttf-2.20.1)
cp "$ttf/SDL_ttf.h" "$INC/SDL2/"
build_lib SDL2_ttf emcc "${OPT[@]}" -I"$INC/SDL2" -I"$ft/include" -DTTF_USE_HARFBUZZ=0 -- "$ttf/SDL_ttf.c"

# Box2D: only its collision functions are used, but the library is small.
b2=$(unpack box2d box2d-2.4.1)
cp -r "$b2/include/box2d" "$INC/"
mapfile -t B2_SRCS < <(find "$b2/src" -name '*.cpp' | sort)
build_lib box2d em++ "${OPT[@]}" -std=c++17 -I"$b2/include" -I"$b2/src" -- "${B2_SRCS[@]}"

# libjpeg-turbo: its own CMake build, without SIMD (there is none for wasm).
jt=$(unpack libjpeg-turbo libjpeg-turbo-2.1.5)
emcmake cmake -S "$jt" -B "$OBJ/jpeg-build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWITH_SIMD=0 -DENABLE_SHARED=0 \
  -DWITH_JAVA=0 -DWITH_TURBOJPEG=1 -DCMAKE_C_FLAGS=-w >/dev/null
# Its type-size probe misreads under emscripten; wasm32 has a 4-byte size_t.
sed -i 's/^#define SIZEOF_SIZE_T .*/#define SIZEOF_SIZE_T 4/' "$OBJ/jpeg-build/jconfigint.h"
cmake --build "$OBJ/jpeg-build" --target turbojpeg-static -j "$JOBS" >/dev/null
cp "$OBJ/jpeg-build/libturbojpeg.a" "$LIB/"
cp "$jt/turbojpeg.h" "$INC/"
echo "built libturbojpeg.a"

# nlohmann-json is header-only: the same header the native build uses.
cp -r /usr/include/nlohmann "$INC/"

touch "$DEPS/.done"
