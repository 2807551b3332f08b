#pragma once

#include "model/common/ModuloDados.h"

// Statements of table USUARIO.
class TdmUsuarios : public model::ModuloDados
{
public:
    TdmUsuarios();

    model::Triplo sqlUsuario;                  // valid users, by P_CODUSUARIO or every one (P_TODOS)
    model::Triplo qryUsuarioImportacao;        // TMP_USUARIO
    model::Comando qryUpdateNumPedido;         // NUMPROXPEDIDO := P_NUMPROXPEDIDO of P_CODUSUARIO
    model::Comando qryBloqueiaUsuario;         // locks the row of P_CODUSUARIO (an update to itself)
    model::Triplo qryUsuarioImportacaoRapida;  // CODLAYOUT and MASCARAARQUIVOPEDIDO of the valid users
};

TdmUsuarios &CriaDmUsuarios();
