# Installs axe-core for the browser tests' accessibility audit, as
# web/package-lock.json pins it; run by web/CMakeLists.txt with cmake -P.
#
# NPM (empty where there is none), SOURCE (web/) and BINARY (its build
# folder) come with -D. Failing to install it never fails the build, since
# the page itself needs no registry: the build says why, and the audit tests
# are skipped with the same reason. npm.stamp is written only once axe-core
# is in place, so that the next build tries again.
file(REMOVE ${BINARY}/npm.stamp)
if(NOT NPM)
  message(STATUS "axe-core: no npm here (Debian's npm has it); the page is built, and the browser tests "
    "skip their accessibility audit")
  return()
endif()
file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${BINARY})
# A machine cut off from the registry finds out in seconds, not minutes.
execute_process(COMMAND ${NPM} ci --prefer-offline --no-audit --no-fund --ignore-scripts --loglevel=error
    --fetch-retries=2 --fetch-retry-mintimeout=1000 --fetch-retry-maxtimeout=4000
  WORKING_DIRECTORY ${BINARY} RESULT_VARIABLE failed ERROR_VARIABLE said OUTPUT_QUIET)
if(failed)
  file(REMOVE_RECURSE ${BINARY}/node_modules)
  string(STRIP "${said}" said)
  message(STATUS "axe-core: npm ci could not install it:\n${said}\n"
    "The page is built; the browser tests skip their accessibility audit.")
  return()
endif()
file(TOUCH ${BINARY}/npm.stamp)
