// The bytes of an Opus area file (SystemNN.Bbs) for tests: other fields,
// the 40-byte download path field at offset 164, more fields after it.
#pragma once

#include <cstddef>
#include <string>

// `path` padded with NUL bytes (or cut) to the 40 bytes of its field; the
// 164 bytes before it are `before`, the `tail` bytes after it `after`.
inline std::string OpusAreaFile(const std::string& path, std::size_t tail = 100, char before = 'x',
                                char after = 'y') {
  std::string field = path;
  field.resize(40, '\0');
  return std::string(164, before) + field + std::string(tail, after);
}
