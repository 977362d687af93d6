# Fails when a message of the sources has no finished translation in TS_FILE:
# lupdate brings a copy of the file up to date with the sources (LIST_FILE
# names them), and any message it leaves unfinished or vanished fails.
# Run as: cmake -DLUPDATE=... -DTS_FILE=... -DLIST_FILE=... -DCOPY=... -P
execute_process(COMMAND ${CMAKE_COMMAND} -E copy ${TS_FILE} ${COPY} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LUPDATE} -silent -locations none @${LIST_FILE} -ts ${COPY}
  COMMAND_ERROR_IS_FATAL ANY)
file(READ ${COPY} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\""
  open "${text}")
if(open)
  list(JOIN open "\n" listed)
  message(FATAL_ERROR "${TS_FILE} is not finished; build the target kelvarin_app_lupdate, "
    "translate, and mark each message finished:\n${listed}")
endif()
