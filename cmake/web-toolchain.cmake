# Toolchain for the browser build: emscripten's own CMake platform, plus where
# `./web build` keeps the libraries it built for it (webapp/deps.sh).
#   cmake -S . -B build-web/game -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake
if(NOT EMSCRIPTEN_ROOT_PATH)
  find_program(_kitchen_emcc emcc REQUIRED)
  get_filename_component(_kitchen_emcc "${_kitchen_emcc}" REALPATH)
  get_filename_component(EMSCRIPTEN_ROOT_PATH "${_kitchen_emcc}" DIRECTORY)
endif()
include(${EMSCRIPTEN_ROOT_PATH}/cmake/Modules/Platform/Emscripten.cmake)
set(KITCHEN_WEB ON CACHE BOOL "Build the game for the browser" FORCE)
get_filename_component(_kitchen_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(KITCHEN_WEB_DEPS "${_kitchen_root}/build-web/deps" CACHE PATH "Libraries built by webapp/deps.sh")
