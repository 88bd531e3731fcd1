// Names the application as Lumiscan, for both the tray program and the console program.
#include "lumiscan/core/app_identity.h"

#include <QCoreApplication>

void applyLumiscanIdentity() {
    QCoreApplication::setOrganizationName(QString::fromLatin1(kLumiscanOrganizationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(kLumiscanOrganizationDomain));
    QCoreApplication::setApplicationName(QString::fromLatin1(kLumiscanApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kLumiscanApplicationVersion));
}
