# The web game's libraries: Bullet, SQLite (with its checksum VFS) and SDL2
# as web/deps builds them from Debian's sources into FH_DEPS; WebGL and the
# page's one thread come with emscripten. Included by the top CMakeLists.txt under emcmake.
set(FH_DEPS "" CACHE PATH "Prefix of the libraries built by web/deps")
if(NOT EXISTS "${FH_DEPS}/lib/libBullet.a" OR NOT EXISTS "${FH_DEPS}/lib/libcksumvfs.a")
  message(FATAL_ERROR "FH_DEPS does not hold the web libraries: run web/deps")
endif()

# fh_web_dep(NAME LIBRARY INCLUDE...): the library's archive and headers,
# the headers seen as a system's.
function(fh_web_dep name library)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${ARGN})
  target_link_libraries(${name} INTERFACE ${FH_DEPS}/lib/${library})
endfunction()

fh_web_dep(fh_bullet libBullet.a ${FH_DEPS}/include/bullet)
fh_web_dep(fh_sqlite libsqlite3.a ${FH_DEPS}/include)
target_link_libraries(fh_sqlite INTERFACE ${FH_DEPS}/lib/libcksumvfs.a ${FH_DEPS}/lib/libsqlite3.a)
fh_web_dep(fh_sdl libSDL2.a ${FH_DEPS}/include)
add_library(fh_threads INTERFACE)
add_library(fh_gl INTERFACE)
