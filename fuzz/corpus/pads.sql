SELECT LPAD(NOME, 1e12, 'ab'), RPAD('x', ID * 1e9), REPLACE(RPAD('x', 100000, 'x'), 'x', RPAD('y', 900, 'y')), SUBSTR(NOME, 1e300) FROM T
