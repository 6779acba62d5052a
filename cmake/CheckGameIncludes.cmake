# Checks the include directions inside game/: each folder may include only the folders listed for
# it below, and each of those must stand on a lower floor (earlier in the list), so no two folders
# can ever include each other in a loop. game/ also never includes the layers above it, nor the
# libraries that engine/ wraps.
#
#   cmake -DSOURCE_DIR=<repo> [-DSTAMP=<file>] -P cmake/CheckGameIncludes.cmake
#
# Fails with one line per wrong-way include (the file and the include). A new folder of game/
# gets its own line here, on the floor where it belongs.

# Floor by floor, lowest first: "folder: the folders it may include".
set(floors
    # The floor of shared small types beside the bus: enumerations and plain records.
    "types:"
    # The bus and its argument records.
    "events: types"
    # The tuning model and the shared race state.
    "core: types"
    "persistence: types events core"
    "platform: types events core persistence"
    # The subsystems.
    "racers: types events core persistence"
    "track: types events core persistence racers"
    "camera: types events core persistence racers"
    "tutorial: types events core persistence platform racers track"
    "sound: types events core persistence platform racers"
    "effects: types events core persistence racers track"
    "selection: types events core persistence platform racers camera"
    "remoteconfig: types events core persistence platform racers track camera"
    "ads: types events core persistence platform"
    "screen: types events core"
    "ui: types events core persistence platform racers camera tutorial selection ads sound screen"
    # The race flow: the racer registry, the state machine, their calls out and the config component.
    "race: types events core persistence platform racers track camera tutorial"
    # The event trace reads whatever the records point at; nothing includes it.
    "trace: types events core racers track")

# Headers that game/ never sees: the layers above it and the wrapped libraries.
set(forbidden_include_regex
    "^#[ \t]*include[ \t]*[<\"](content|frontend|app)/|^#[ \t]*include[ \t]*<(SDL|GL/|epoxy/|AL/|al\\.h|alc\\.h|btBullet|bullet/|BulletCollision/|BulletDynamics/|LinearMath/|sqlite3|curl/)")

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckGameIncludes: pass -DSOURCE_DIR=<repository root>")
endif()

set(known "")
set(problems "")
foreach(entry IN LISTS floors)
  string(REGEX MATCH "^([a-z]+):(.*)$" matched "${entry}")
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" below)
  separate_arguments(below UNIX_COMMAND "${below}")
  foreach(target IN LISTS below)
    if(NOT target IN_LIST known)
      list(APPEND problems "the list lets ${folder} include ${target}, which is not on a lower floor")
    endif()
  endforeach()
  set(allowed_${folder} ${below})
  list(APPEND known ${folder})
endforeach()

file(GLOB_RECURSE sources "${SOURCE_DIR}/game/*.h" "${SOURCE_DIR}/game/*.cpp")
list(SORT sources)
set(arrows 0)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
  string(REGEX MATCH "^game/([^/]+)/" inside "${relative}")
  set(folder "${CMAKE_MATCH_1}")
  if(folder STREQUAL "")
    list(APPEND problems "${relative}: a file directly in game/ belongs in one of its folders")
    continue()
  endif()
  if(NOT folder IN_LIST known)
    list(APPEND problems "${relative}: game/${folder} is not in the floor list of cmake/CheckGameIncludes.cmake")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line MATCHES "${forbidden_include_regex}")
      list(APPEND problems "${relative}: game/ must not include ${line}")
      continue()
    endif()
    if(NOT line MATCHES "^#[ \t]*include[ \t]*\"game/([^/\"]+)/")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    if(target STREQUAL folder)
      continue()
    endif()
    math(EXPR arrows "${arrows} + 1")
    if(NOT target IN_LIST allowed_${folder})
      list(APPEND problems "${relative}: game/${folder} may not include game/${target} (${line})")
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " report)
  message(FATAL_ERROR "Wrong-way includes in game/ (allowed directions: cmake/CheckGameIncludes.cmake):\n  ${report}")
endif()
message(STATUS "game/ include directions: ${arrows} includes between folders, all downwards")
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
