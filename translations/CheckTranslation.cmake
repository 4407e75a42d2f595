# Fails when a committed translation file is not up to date with the sources: a text that is new
# (and so has no translation), a text the sources no longer have, or a translation left unfinished.
#   cmake -DLUPDATE=<lupdate> -DTS_FILE=<file.ts> -DSOURCE_LIST=<file listing the sources>
#         -DWORK_DIR=<scratch folder> -P CheckTranslation.cmake
foreach(variable LUPDATE TS_FILE SOURCE_LIST WORK_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CheckTranslation.cmake needs -D${variable}=...")
    endif()
endforeach()

get_filename_component(name ${TS_FILE} NAME)
file(MAKE_DIRECTORY ${WORK_DIR})
set(fresh ${WORK_DIR}/${name})
configure_file(${TS_FILE} ${fresh} COPYONLY)
# The same options as the build's update_translations target, so that an up-to-date file comes
# back byte for byte.
execute_process(
    COMMAND ${LUPDATE} -silent -no-obsolete -locations none @${SOURCE_LIST} -ts ${fresh}
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${errors}")
endif()

file(READ ${fresh} updated)
set(problems "")
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" unfinished
    "${updated}")
foreach(entry IN LISTS unfinished)
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" text "${entry}")
    string(APPEND problems "  not translated: ${text}\n")
endforeach()
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(vanished|obsolete)\""
    gone "${updated}")
foreach(entry IN LISTS gone)
    string(REGEX REPLACE "<source>([^<]*)</source>.*" "\\1" text "${entry}")
    string(APPEND problems "  no longer in the sources: ${text}\n")
endforeach()
file(READ ${TS_FILE} committed)
if(problems STREQUAL "" AND NOT committed STREQUAL updated)
    string(APPEND problems "  the file differs from what lupdate makes of the sources "
        "(texts gone from the sources, or a changed context); compare with ${fresh}\n")
endif()
if(NOT problems STREQUAL "")
    message(FATAL_ERROR "${name} is not complete. Run `cmake --build build --target "
        "update_translations`, translate what is new, then commit the file:\n${problems}")
endif()
message(STATUS "${name}: every text translated")
