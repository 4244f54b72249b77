#ifndef LEM_DRIVER_OUTOFMEMORYHANDLER_H
#define LEM_DRIVER_OUTOFMEMORYHANDLER_H

#include <cstddef>

// Ends the run after a failed allocation of size bytes: a message on
// standard error, exit status 1 (EndRunOutOfMemory, at once, even in a
// pass run beside others). Never returns.
[[noreturn]] void OutOfMemoryHandler(std::size_t size);

// From now on every failed allocation through operator new (any form the
// program uses) calls OutOfMemoryHandler with the size of the request, instead
// of throwing. This takes the replaced allocation operators of
// driver/ReplacedAllocator.cpp (the lem_allocator target), which lem links;
// without them the flag changes nothing.
void InstallOutOfMemoryHandler();
bool OutOfMemoryHandlerInstalled();

#endif
