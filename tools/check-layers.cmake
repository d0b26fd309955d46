# check-layers: every #include "FOLDER/..." of a game folder's sources names a
# folder its library may read (its own, or one of a library it links).
#
#   cmake -DROOT=<source tree> -DLAYERS=<build>/layers.cmake [-DUPWARD=from:to] -P tools/check-layers.cmake
#
# LAYERS (written by the configure) sets FH_LAYER_FOLDERS, the checked
# folders, and for each FH_READS_<folder>, the folders it may include. UPWARD
# makes `from` include `to` as well, as a test that the check sees it.
include(${LAYERS})
set(faults)
foreach(folder IN LISTS FH_LAYER_FOLDERS)
  file(GLOB sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  set(lines)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} found REGEX "^#include \"[A-Za-z_]+/")
    file(RELATIVE_PATH name ${ROOT} ${source})
    foreach(line IN LISTS found)
      list(APPEND lines "${name}|${line}")
    endforeach()
  endforeach()
  if(DEFINED UPWARD)
    string(REPLACE ":" ";" pair "${UPWARD}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    if(from STREQUAL folder)
      list(APPEND lines "${folder}/(added)|#include \"${to}/Added.h\"")
    endif()
  endif()
  foreach(entry IN LISTS lines)
    string(REGEX MATCH "^([^|]*)\\|#include \"([A-Za-z_]+)/" m "${entry}")
    set(name ${CMAKE_MATCH_1})
    set(target ${CMAKE_MATCH_2})
    list(FIND FH_READS_${folder} ${target} at)
    if(at EQUAL -1)
      list(APPEND faults "${name} includes ${target}/, which ${folder}/ may not read")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes running against the layers:\n  ${text}")
endif()
