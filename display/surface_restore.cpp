#include "display/surface_restore.h"

#include "display/display_objects.h"

using namespace platform;

namespace {

// The order of restoring. The back buffer belongs to the primary's flip
// chain, and the splash picture is never shown.
IDirectDrawSurface** const RestoreOrder[] = {&PrimarySurface, &FieldSurface, &StatusSurface};

}  // namespace

HRESULT RestoreSurfaces() {
  HRESULT result = DD_OK;
  for (IDirectDrawSurface** surface : RestoreOrder) {
    result = (*surface)->Restore();
    if (result != DD_OK) break;
  }
  return result;
}
