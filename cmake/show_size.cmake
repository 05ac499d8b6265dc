# Prints a file's path and size in bytes: cmake -DFILE=... -P show_size.cmake
file(SIZE "${FILE}" size)
message("${FILE}: ${size} bytes")
