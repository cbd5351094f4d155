// libzip opened when the first bundle is read, not at program start. The library brings OpenSSL's
// libcrypto, a large library to load and relocate, onto the way to the first frame, which reads
// no bundle: the game is not linked to it, and these functions, declared by its header, open it on
// first use and call its own. Without the library the bundle reader fails each bundle with the
// reason (BundleArchive asks before it calls any of them).
#include "engine/net/LibzipOnDemand.h"

#include <zip.h>

#include "engine/os/SharedLibrary.h"

namespace qv {

SharedLibrary& LibzipLibrary() {
    static SharedLibrary library("libzip.so.4");
    return library;
}

}  // namespace qv

namespace {

using qv::LibzipLibrary;

constexpr const char* kNotAvailable = "libzip is not available";

}  // namespace

QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_close, (zip_t * archive), (archive), -1)
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_discard, (zip_t * archive), (archive))
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_error_fini, (zip_error_t * error), (error))
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_error_init, (zip_error_t * error), (error))
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), const char*, zip_error_strerror, (zip_error_t * error), (error),
                      kNotAvailable)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_fclose, (zip_file_t * file), (file), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_int64_t, zip_file_add,
                      (zip_t * archive, const char* name, zip_source_t* source, zip_flags_t flags),
                      (archive, name, source, flags), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), const char*, zip_file_strerror, (zip_file_t * file), (file),
                      kNotAvailable)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_file_t*, zip_fopen_index,
                      (zip_t * archive, zip_uint64_t index, zip_flags_t flags), (archive, index, flags),
                      nullptr)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_int64_t, zip_fread,
                      (zip_file_t * file, void* buffer, zip_uint64_t length), (file, buffer, length), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_int64_t, zip_get_num_entries, (zip_t * archive, zip_flags_t flags),
                      (archive, flags), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), const char*, zip_libzip_version, (void), (), kNotAvailable)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_t*, zip_open_from_source,
                      (zip_source_t * source, int openFlags, zip_error_t* error), (source, openFlags, error),
                      nullptr)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_source_t*, zip_source_buffer,
                      (zip_t * archive, const void* data, zip_uint64_t length, int freeData),
                      (archive, data, length, freeData), nullptr)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_source_t*, zip_source_buffer_create,
                      (const void* data, zip_uint64_t length, int freeData, zip_error_t* error),
                      (data, length, freeData, error), nullptr)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_source_close, (zip_source_t * source), (source), -1)
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_source_free, (zip_source_t * source), (source))
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_source_keep, (zip_source_t * source), (source))
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_source_open, (zip_source_t * source), (source), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_int64_t, zip_source_read,
                      (zip_source_t * source, void* buffer, zip_uint64_t length), (source, buffer, length),
                      -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_source_seek,
                      (zip_source_t * source, zip_int64_t offset, int whence), (source, offset, whence), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), zip_int64_t, zip_source_tell, (zip_source_t * source), (source), -1)
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), int, zip_stat_index,
                      (zip_t * archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t* stat),
                      (archive, index, flags, stat), -1)
QV_FORWARD_TO_LIBRARY_VOID(LibzipLibrary(), zip_stat_init, (zip_stat_t * stat), (stat))
QV_FORWARD_TO_LIBRARY(LibzipLibrary(), const char*, zip_strerror, (zip_t * archive), (archive), kNotAvailable)
