#pragma once

namespace forms {

// Qt 6.4's raster engine splits a large fill (a gradient, a long line, an
// image drawn through a clip) into parts, hands them to Qt's global thread
// pool and waits for every one; a part handed to a pool thread that could
// not be made (a limit on the user's threads) is lost, and the paint waits
// for ever.
//
// Call once the application object is up, after Qt's own threads and
// before anything is painted. Where a thread can be had, the pool is given
// the one it keeps for good, on which every later fill's parts run one
// after the other, so that none asks for a thread that may not come.
// Returns whether the thread came (paintingHasItsThread() says so after).
bool givePaintingItsThread();

// False once givePaintingItsThread() has found no thread for Qt's painting:
// a large fill would then wait for ever, so nothing is painted ahead of the
// student's asking for it (a window's pictures are drawn as it opens).
bool paintingHasItsThread();

} // namespace forms
