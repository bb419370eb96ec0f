# Copies the runtime data tree into the run folder, file by file, only where
# the source is newer, so files the game writes at run time stay untouched.
file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*)
foreach(f ${files})
  get_filename_component(dir ${DST}/${f} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(${SRC}/${f} IS_NEWER_THAN ${DST}/${f})
    file(COPY_FILE ${SRC}/${f} ${DST}/${f})
  endif()
endforeach()
file(MAKE_DIRECTORY ${DST}/Files/Common ${DST}/Files/003 ${DST}/Levels)
