/*
 * Looks the element up in the schema; an unknown name is not secret.
 */
#include "params/secret_params.h"

#include "params/comm_params_schema.h"

bool isSecretParam(const QString& name) {
    const int position = commParamPosition(name);
    return position >= 0 && commParamDefs().at(position).secret;
}
