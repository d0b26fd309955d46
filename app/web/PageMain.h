// The game binary in a web page (the emscripten build; it takes the place of
// app/main.cpp there).
//
// The page (web/page.js) turns its address into the binary's arguments. The
// game is played in the page's canvas; with --headless --script - the page
// drives it instead: no window and no play loop, and each driver line comes
// from the page's fernhollow.run(line), as a headless run reads its script
// (fh_driver_line below). main() returns at once; the page runs the rest.
#pragma once
