#pragma once

// Qt's raster painting hands a large fill (and an image's scaling or
// conversion) to the global thread pool in pieces and waits for them all. A
// pool thread that cannot start, because a long history's index took the
// address space a stack needs, takes its piece with it: the window waits
// for ever. The pool is therefore held to one thread that never expires,
// started here, so that no painting ever needs a thread the run may no
// longer get. A failure to start it now ends the start with the start-up's
// one line.
//
// Call once after the QApplication is made and before the first paint. Never
// throws except std::bad_alloc.
void KeepOnePaintingThread();
