#pragma once

namespace zorvel
{
/** The bytes of an embedded resource by its resource name (such as "WhiskelInit_wskl"),
    or null with size 0 when there is none. */
const char* findEmbeddedResource (const char* resourceName, int& sizeInBytes) noexcept;
} // namespace zorvel
