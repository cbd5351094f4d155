# Run by CPack after installing into its staging folder, before the .deb is made: Debian keeps
# game programs in /usr/games, so the game moves there from bin/. It still finds its assets, as
# ../share/quorvel/assets from either folder is the same place.
set(staged "${CPACK_TEMPORARY_DIRECTORY}/game${CPACK_PACKAGING_INSTALL_PREFIX}")
if(EXISTS "${staged}/bin/quorvel")
  file(MAKE_DIRECTORY "${staged}/games")
  file(RENAME "${staged}/bin/quorvel" "${staged}/games/quorvel")
  file(GLOB others "${staged}/bin/*")
  if(NOT others)
    file(REMOVE_RECURSE "${staged}/bin")
  endif()
endif()
