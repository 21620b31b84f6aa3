# The browser build (cmake/web-toolchain.cmake): the same targets the native
# build finds as packages, made from the libraries webapp/deps.sh built, linked
# by full path. The web client is the browser's fetch instead of libcurl.
set(KITCHEN_TESTS OFF CACHE BOOL "" FORCE)
set(KITCHEN_BENCH OFF CACHE BOOL "" FORCE)
set(KITCHEN_WEB_ASSETS "" CACHE PATH "Generated assets of a native build (build/<dir>/assets)")
if(NOT EXISTS "${KITCHEN_WEB_DEPS}/.done")
  message(FATAL_ERROR "No web libraries in ${KITCHEN_WEB_DEPS}: run ./web build")
endif()
if(NOT IS_DIRECTORY "${KITCHEN_WEB_ASSETS}/Sounds")
  message(FATAL_ERROR "KITCHEN_WEB_ASSETS (${KITCHEN_WEB_ASSETS}) holds no generated assets")
endif()

function(kitchen_web_lib target file)
  add_library(${target} STATIC IMPORTED)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${KITCHEN_WEB_DEPS}/lib/${file}
    INTERFACE_INCLUDE_DIRECTORIES "${KITCHEN_WEB_DEPS}/include/SDL2;${KITCHEN_WEB_DEPS}/include")
endfunction()
kitchen_web_lib(SDL2::SDL2 libSDL2.a)
kitchen_web_lib(SDL2_image::SDL2_image libSDL2_image.a)
kitchen_web_lib(SDL2_mixer::SDL2_mixer libSDL2_mixer.a)
kitchen_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
kitchen_web_lib(_kitchen_freetype libfreetype.a)
set_target_properties(SDL2_ttf::SDL2_ttf PROPERTIES INTERFACE_LINK_LIBRARIES _kitchen_freetype)
kitchen_web_lib(box2d::box2d libbox2d.a)
kitchen_web_lib(libjpeg-turbo::turbojpeg libturbojpeg.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${KITCHEN_WEB_DEPS}/include")
find_package(Threads REQUIRED)

# Its C++ library predates <coroutine>: a header of ours names the parts.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/webapp/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# C++ exceptions are part of the game's error handling (caught at dispatch).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The game's resources, packed for the page: hand-written first, generated
# second, as natively; the fonts at the paths the game opens them by.
set(KITCHEN_ASSET_ROOTS "/assets:/assets-gen")
set(KITCHEN_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

function(kitchen_web_site target)
  file(WRITE ${CMAKE_BINARY_DIR}/web-library-funcs.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  # SHELL: keeps the repeated flags (link options are otherwise de-duplicated).
  set(pack "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
           "SHELL:--preload-file ${KITCHEN_WEB_ASSETS}@/assets-gen"
           "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/art" "SHELL:--exclude-file *.md")
  foreach(font IN LISTS KITCHEN_WEB_FONTS)
    list(APPEND pack "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE ${pack}
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sTOTAL_STACK=5MB
    -sMINIFY_HTML=0 -sENVIRONMENT=web
    # Audio that resumes on the first tap; given by file, as '$' does not survive the build tool.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json
    # The internet check waits for the browser's fetch inside a frame.
    -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=1048576
    -lidbfs.js -sFORCE_FILESYSTEM=1
    "-sEXPORTED_FUNCTIONS=['_main','_game_dump','_game_target','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS','IDBFS','addRunDependency','removeRunDependency']")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # Relinks when the packed folders change.
  file(GLOB_RECURSE _packed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/Scenes/* ${CMAKE_SOURCE_DIR}/assets/Prefabs/*
    ${CMAKE_SOURCE_DIR}/assets/GameImages/* ${CMAKE_SOURCE_DIR}/assets/Settings/* ${KITCHEN_WEB_ASSETS}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_packed})
endfunction()

# The browser test's probe of the web client (webapp/fetch_probe.cpp): the
# engine's own Web::get in a page of its own, not part of the site.
function(kitchen_web_probe)
  add_executable(fetch-probe EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/webapp/fetch_probe.cpp)
  target_link_libraries(fetch-probe PRIVATE platform)
  target_link_options(fetch-probe PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=1048576 "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']")
  set_target_properties(fetch-probe PROPERTIES SUFFIX ".js")
endfunction()
