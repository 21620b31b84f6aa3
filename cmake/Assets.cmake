# Generated assets: picture variants (tools/svgvariants, driven by the recipes
# in assets/art/recipes/) and sounds (tools/sfxsynth) land under
# KITCHEN_ASSETS_DIR with the same layout as the hand-written assets/ tree:
#   ${KITCHEN_ASSETS_DIR}/GameImages/<Scene>/<Folder>/...svg
#   ${KITCHEN_ASSETS_DIR}/Sounds/<name>.wav
# The game looks in assets/ first, then in KITCHEN_ASSETS_DIR. Nothing is ever
# generated into the source tree. Target `assets` builds it all.

set(KITCHEN_ART_DIR ${CMAKE_CURRENT_SOURCE_DIR}/assets/art)
string(FIND "${KITCHEN_ASSETS_DIR}/" "${CMAKE_CURRENT_SOURCE_DIR}/assets/" _kitchen_in_src)
if(_kitchen_in_src EQUAL 0)
  message(FATAL_ERROR "KITCHEN_ASSETS_DIR (${KITCHEN_ASSETS_DIR}) must not be inside the source assets/")
endif()

# The tools are host programs. Natively they are ordinary targets of this
# build; when cross-compiling (e.g. for the web) they are built as a separate
# host project.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  set(_kitchen_host ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(kitchen-host-tools
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tools
    BINARY_DIR ${_kitchen_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_kitchen_host}/svgvariants ${_kitchen_host}/sfxsynth)
  set(KITCHEN_SVGVARIANTS ${_kitchen_host}/svgvariants)
  set(KITCHEN_SFXSYNTH ${_kitchen_host}/sfxsynth)
  set(_kitchen_tool_deps kitchen-host-tools)
else()
  add_subdirectory(tools ${CMAKE_BINARY_DIR}/tools)
  set(KITCHEN_SVGVARIANTS $<TARGET_FILE:svgvariants>)
  set(KITCHEN_SFXSYNTH $<TARGET_FILE:sfxsynth>)
  set(_kitchen_tool_deps svgvariants sfxsynth)
endif()

# Pictures: one command per recipe. Its stamp lists the pictures it made; the
# depfile the tool writes names every template and axis file it read, so a
# change to any of them remakes exactly that recipe's pictures.
file(GLOB KITCHEN_RECIPES CONFIGURE_DEPENDS ${KITCHEN_ART_DIR}/recipes/*.json)
set(_kitchen_stamps)
foreach(recipe IN LISTS KITCHEN_RECIPES)
  get_filename_component(name ${recipe} NAME_WE)
  set(stamp ${CMAKE_BINARY_DIR}/asset-stamps/${name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${KITCHEN_SVGVARIANTS} --art ${KITCHEN_ART_DIR} --out ${KITCHEN_ASSETS_DIR}
            --stamp ${stamp} --depfile ${stamp}.d ${recipe}
    DEPENDS ${_kitchen_tool_deps} ${recipe}
    DEPFILE ${stamp}.d
    COMMENT "Pictures from recipe ${name}"
    VERBATIM)
  list(APPEND _kitchen_stamps ${stamp})
endforeach()

# Sounds: one command per WAV. The resource "Sounds/<name>" of the game.
set(KITCHEN_SOUNDS
  button itempick itemdrop bounce blink camera applause pour flour sugar salt milk egg butter
  chips mixing rolling cutter itemin itemout ding oven bite undo pop whoosh knob music
  chime lidopen lidclose)
set(_kitchen_wavs)
foreach(sound IN LISTS KITCHEN_SOUNDS)
  set(wav ${KITCHEN_ASSETS_DIR}/Sounds/${sound}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${KITCHEN_SFXSYNTH} ${sound} ${wav}
    DEPENDS ${_kitchen_tool_deps}
    COMMENT "Sound ${sound}"
    VERBATIM)
  list(APPEND _kitchen_wavs ${wav})
endforeach()

add_custom_target(assets ALL DEPENDS ${_kitchen_stamps} ${_kitchen_wavs})
