// The names and version that Lumiscan and Lumiscan_CLI give themselves; they also place the settings file.
#pragma once

#include <QString>

class QCoreApplication;

inline constexpr char kLumiscanOrganizationName[] = "Lumiscan";
inline constexpr char kLumiscanOrganizationDomain[] = "tellaro.fr";
inline constexpr char kLumiscanApplicationName[] = "Lumiscan";
inline constexpr char kLumiscanApplicationVersion[] = "4.5.1";

// Sets the organisation name and domain, the application name and the version on the application.
void applyLumiscanIdentity();
