# libarchive, zlib, liblzma and bzip2 for the page, built with Emscripten
# from Debian's source packages at the versions that petpeek-show runs with
# (libarchive-dev's, and the zlib1g, liblzma5 and libbz2-1.0 that
# libarchive13 loads), so that the page reads archives with the same code.
#
# web/debian-source fetches each source package with apt-get source (which
# needs a deb-src line) into a cache outside the build tree, which serves
# later builds offline, as npm's cache serves the npm packages; each build
# unpacks it afresh with dpkg-source -x, which checks it and applies
# Debian's patches. Only the sources that the page's reading and writing
# need are compiled; the linker keeps only what the engine calls.
# Included by the top-level CMakeLists.txt, which builds the page's
# archive reader on these; the sources unpack below build-web/web.
enable_language(C)
set(petpeek_web ${CMAKE_CURRENT_LIST_DIR})
if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(petpeek_cache_home $ENV{XDG_CACHE_HOME})
else()
  set(petpeek_cache_home $ENV{HOME}/.cache)
endif()
set(PETPEEK_DEBIAN_SOURCES ${petpeek_cache_home}/petpeek/debian-sources CACHE PATH
  "Where the page's build keeps Debian's source packages of libarchive, zlib, liblzma and bzip2")
set(petpeek_unpacked ${PROJECT_BINARY_DIR}/web/debian-sources)

# Unpacks the source of the -dev package into ${folder}.
function(petpeek_debian_source dev folder)
  execute_process(COMMAND ${petpeek_web}/debian-source ${dev} ${PETPEEK_DEBIAN_SOURCES}
      ${petpeek_unpacked}/${folder}
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "The page needs Debian's source of ${dev} (see doc/guide.md, In the browser)")
  endif()
  message(STATUS "The page's ${folder}: Debian's source ${version}")
endfunction()
petpeek_debian_source(zlib1g zlib)
petpeek_debian_source(liblzma5 xz-utils)
petpeek_debian_source(libbz2-1.0 bzip2)
petpeek_debian_source(libarchive-dev libarchive)

# Third-party code keeps its own warnings out of our -Werror; no path of
# the build folder may reach the page.
set(petpeek_third_party_options -w -O2 -ffile-prefix-map=${petpeek_unpacked}=.)

set(zlib ${petpeek_unpacked}/zlib)
add_library(petpeek_zlib STATIC
  ${zlib}/adler32.c ${zlib}/crc32.c ${zlib}/deflate.c ${zlib}/inffast.c ${zlib}/inflate.c
  ${zlib}/inftrees.c ${zlib}/trees.c ${zlib}/zutil.c)
target_include_directories(petpeek_zlib SYSTEM PUBLIC ${zlib})
target_compile_options(petpeek_zlib PRIVATE ${petpeek_third_party_options})

# bzip2, which 7z and zip members may be packed with.
set(bzip2 ${petpeek_unpacked}/bzip2)
add_library(petpeek_bzip2 STATIC ${bzip2}/blocksort.c ${bzip2}/bzlib.c ${bzip2}/compress.c ${bzip2}/crctable.c
  ${bzip2}/decompress.c ${bzip2}/huffman.c ${bzip2}/randtable.c)
target_include_directories(petpeek_bzip2 SYSTEM PUBLIC ${bzip2})
target_compile_options(petpeek_bzip2 PRIVATE ${petpeek_third_party_options})

# The decoders only, which 7z's LZMA, LZMA2 and branch filters need; the
# settings are those of xz's own CMakeLists.txt for a decoder, with no
# threads.
set(lzma ${petpeek_unpacked}/xz-utils/src/liblzma)
set(lzma_sources check/check.c check/crc32_fast.c check/crc32_table.c check/crc64_fast.c check/crc64_table.c
  check/sha256.c common/alone_decoder.c common/auto_decoder.c common/block_buffer_decoder.c
  common/block_decoder.c common/block_header_decoder.c common/block_util.c common/common.c
  common/filter_buffer_decoder.c common/filter_common.c common/filter_decoder.c common/filter_flags_decoder.c
  common/index.c common/index_decoder.c common/index_hash.c common/stream_buffer_decoder.c
  common/stream_decoder.c common/stream_flags_common.c common/stream_flags_decoder.c common/vli_decoder.c
  common/vli_size.c delta/delta_common.c delta/delta_decoder.c lz/lz_decoder.c lzma/lzma2_decoder.c
  lzma/lzma_decoder.c simple/arm.c simple/arm64.c simple/armthumb.c simple/ia64.c simple/powerpc.c
  simple/simple_coder.c simple/simple_decoder.c simple/sparc.c simple/x86.c)
list(TRANSFORM lzma_sources PREPEND ${lzma}/)
add_library(petpeek_lzma STATIC ${lzma_sources})
target_include_directories(petpeek_lzma SYSTEM PUBLIC ${lzma}/api)
target_include_directories(petpeek_lzma PRIVATE ${lzma}/common ${lzma}/check ${lzma}/lz ${lzma}/rangecoder
  ${lzma}/lzma ${lzma}/delta ${lzma}/simple ${lzma}/../common)
target_compile_definitions(petpeek_lzma PUBLIC LZMA_API_STATIC)
target_compile_definitions(petpeek_lzma PRIVATE HAVE_STDBOOL_H HAVE_STDINT_H HAVE_INTTYPES_H
  HAVE_CHECK_CRC32 HAVE_CHECK_CRC64 HAVE_CHECK_SHA256 HAVE_DECODERS HAVE_DECODER_ARM HAVE_DECODER_ARMTHUMB
  HAVE_DECODER_ARM64 HAVE_DECODER_DELTA HAVE_DECODER_IA64 HAVE_DECODER_LZMA1 HAVE_DECODER_LZMA2
  HAVE_DECODER_POWERPC HAVE_DECODER_SPARC HAVE_DECODER_X86 HAVE_VISIBILITY=0 TUKLIB_SYMBOL_PREFIX=lzma_
  "PACKAGE_NAME=\"XZ Utils\"" "PACKAGE_URL=\"https://tukaani.org/xz/\"")
target_compile_options(petpeek_lzma PRIVATE ${petpeek_third_party_options})

# libarchive's own configure, run under Emscripten, takes minutes; its
# result for this Emscripten is web/libarchive/config.h, which
# web/libarchive/remake-config makes again (see there).
set(archive ${petpeek_unpacked}/libarchive/libarchive)
set(archive_sources archive_acl.c archive_check_magic.c archive_cmdline.c archive_cryptor.c archive_digest.c
  archive_entry.c archive_entry_copy_stat.c archive_entry_link_resolver.c archive_entry_sparse.c
  archive_entry_stat.c archive_entry_strmode.c archive_entry_xattr.c archive_hmac.c archive_options.c
  archive_pack_dev.c archive_pathmatch.c archive_ppmd7.c archive_ppmd8.c archive_random.c archive_rb.c
  archive_read.c archive_read_add_passphrase.c archive_read_append_filter.c archive_read_open_fd.c
  archive_read_open_memory.c archive_read_set_format.c archive_read_set_options.c
  archive_read_support_filter_gzip.c archive_read_support_filter_none.c
  archive_read_support_format_7zip.c archive_read_support_format_raw.c archive_read_support_format_tar.c
  archive_read_support_format_zip.c archive_string.c archive_string_sprintf.c archive_util.c
  archive_version_details.c archive_virtual.c archive_write.c archive_write_add_filter.c
  archive_write_add_filter_none.c archive_write_open_memory.c archive_write_set_format_zip.c
  # The one that holds a helper of the zip writer, and the other writers
  # that its table names (which the linker then drops).
  archive_write_set_format.c archive_write_set_format_7zip.c archive_write_set_format_ar.c
  archive_write_set_format_cpio.c archive_write_set_format_cpio_binary.c archive_write_set_format_cpio_newc.c
  archive_write_set_format_cpio_odc.c archive_write_set_format_gnutar.c archive_write_set_format_iso9660.c
  archive_write_set_format_mtree.c archive_write_set_format_pax.c archive_write_set_format_raw.c
  archive_write_set_format_shar.c archive_write_set_format_ustar.c archive_write_set_format_v7tar.c
  archive_write_set_format_warc.c archive_write_set_format_xar.c
  archive_write_set_options.c archive_write_set_passphrase.c)
list(TRANSFORM archive_sources PREPEND ${archive}/)
add_library(petpeek_libarchive STATIC ${archive_sources})
target_include_directories(petpeek_libarchive SYSTEM PUBLIC ${archive})
target_include_directories(petpeek_libarchive PRIVATE ${petpeek_web}/libarchive)
target_compile_definitions(petpeek_libarchive PUBLIC LIBARCHIVE_STATIC)
target_compile_definitions(petpeek_libarchive PRIVATE HAVE_CONFIG_H)
target_compile_options(petpeek_libarchive PRIVATE ${petpeek_third_party_options})
target_link_libraries(petpeek_libarchive PUBLIC petpeek_zlib petpeek_lzma petpeek_bzip2)
