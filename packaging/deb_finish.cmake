# Run by CPack in the staged tree before it builds the Debian package: the manual pages and the
# changelog compressed with gzip -9n, as Debian policy and lintian want them (a plain
# `make install` keeps the pages as they are).
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE pages "${root}/*/share/man/man1/*.1")
foreach(page IN LISTS pages)
  execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE copyright "${root}/*/share/doc/vocabrix/copyright")
foreach(file IN LISTS copyright)
  get_filename_component(doc_dir "${file}" DIRECTORY)
  configure_file("${CPACK_VOCABRIX_CHANGELOG}" "${doc_dir}/changelog" COPYONLY)
  execute_process(COMMAND gzip -9nf "${doc_dir}/changelog" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
