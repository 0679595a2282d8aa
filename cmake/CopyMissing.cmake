# Copies every file of SRC into DST that DST does not have yet: templates the user changed in the
# program folder are kept.
file(GLOB files RELATIVE ${SRC} ${SRC}/*)
file(MAKE_DIRECTORY ${DST})
foreach(f ${files})
  if(NOT EXISTS ${DST}/${f})
    file(COPY ${SRC}/${f} DESTINATION ${DST})
  endif()
endforeach()
