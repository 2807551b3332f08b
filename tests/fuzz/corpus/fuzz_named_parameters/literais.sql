SELECT "A:B", 'it''s :no', q'{it's :NOT}' FROM T -- :COMMENT
WHERE A = :A /* :X */ AND B = ::Z