# Writes the site's service worker (platform/web/service-worker.js) with the
# list of the site's files and a version made from their bytes, so that a
# changed file makes a changed worker and the kept files are renewed:
#
#     cmake -DSITE=build/web/site -DTEMPLATE=platform/web/service-worker.js -P cmake/web-offline.cmake
foreach(variable SITE TEMPLATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "web-offline.cmake needs -D${variable}=...")
  endif()
endforeach()
set(site_files index.html page.css page.js glimworm.js glimworm.wasm level01.lvl title.bmp splath.bmp glimworm.webmanifest
               icon-32.png icon-192.png icon-512.png)
set(fingerprints "")
set(GLIMWORM_SITE_FILES "")
foreach(file ${site_files})
  if(EXISTS ${SITE}/${file})
    file(SHA256 ${SITE}/${file} hash)
  else()
    set(hash missing)
  endif()
  string(APPEND fingerprints "${file} ${hash}\n")
  if(GLIMWORM_SITE_FILES)
    string(APPEND GLIMWORM_SITE_FILES ", ")
  endif()
  string(APPEND GLIMWORM_SITE_FILES "\"${file}\"")
endforeach()
# The worker's own code counts too: a new worker never takes the name of
# the files an older one keeps.
file(SHA256 ${TEMPLATE} hash)
string(APPEND fingerprints "service-worker ${hash}\n")
string(SHA256 GLIMWORM_SITE_VERSION "${fingerprints}")
string(SUBSTRING ${GLIMWORM_SITE_VERSION} 0 16 GLIMWORM_SITE_VERSION)
configure_file(${TEMPLATE} ${SITE}/glimworm-sw.js @ONLY)
