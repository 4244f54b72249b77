#ifndef LEM_DRIVER_OUTOFMEMORYHANDLER_H
#define LEM_DRIVER_OUTOFMEMORYHANDLER_H

#include <cstddef>

// Ends the process after a failed allocation of size bytes: a message on
// standard error, exit status 1. Never returns.
[[noreturn]] void OutOfMemoryHandler(std::size_t size);

// From now on every failed allocation through operator new (any form the
// program uses) calls OutOfMemoryHandler with the size of the request, instead
// of throwing. The standard new-handler cannot do this, since it is not told
// the size; this file therefore replaces the global allocation operators.
void InstallOutOfMemoryHandler();

#endif
